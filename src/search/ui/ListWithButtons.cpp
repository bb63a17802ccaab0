/*
 * Nests a button column beside the list, with a stretch holding the two groups apart; the returned
 * layout has no parent, so the caller must add it to its own.
 */
#include "search/ui/ListWithButtons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QHBoxLayout* NewListWithButtons(QWidget* list, std::initializer_list<QPushButton*> upper,
                                std::initializer_list<QPushButton*> lower) {
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : upper) buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton* button : lower) buttons->addWidget(button);
    auto* body = new QHBoxLayout;
    body->addWidget(list, 1);
    body->addLayout(buttons);
    return body;
}
