// TCharTables: the language-dependent character tables. (Being written.)
#pragma once

class TCharTables {
public:
};
