// TBusy: while it lives, one of the program's busy flags (counting, saving, printing) is set, so
// that the commands it guards refuse to start again; it goes back to what it was when the guard
// goes, also when the operation ends with an error. User-interface thread only.
#pragma once

class TBusy {
public:
    explicit TBusy(bool& flag) : flag(flag), before(flag) { flag = true; }
    ~TBusy() { flag = before; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    bool& flag;
    bool before;
};
