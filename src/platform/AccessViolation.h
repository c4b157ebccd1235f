#pragma once
// C++ has no access-violation exception of its own. Code that detects a read or write
// outside its records itself (a bad index, no current record) raises this one, and the
// failure convention turns it into the unit's access-violation class.
#include <stdexcept>

class EAccessViolation : public std::runtime_error {
public:
    EAccessViolation() : std::runtime_error("Access violation") {}
    explicit EAccessViolation(const char* what) : std::runtime_error(what) {}
};
