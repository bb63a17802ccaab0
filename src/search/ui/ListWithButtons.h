// The body of a dialog that edits a list: the list, taking the spare width, beside a column of
// its buttons, the upper group at the top and the lower group at the bottom. User-interface
// thread only.
#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

QHBoxLayout* NewListWithButtons(QWidget* list, std::initializer_list<QPushButton*> upper,
                                std::initializer_list<QPushButton*> lower);
