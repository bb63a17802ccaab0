// CorpusRegistry: the ordered list of loaded corpus texts. (Being written.)
#pragma once

class Program;

class CorpusRegistry {
public:
    explicit CorpusRegistry(Program& program) : program(program) {}
    ~CorpusRegistry() = default;

private:
    Program& program;
};
