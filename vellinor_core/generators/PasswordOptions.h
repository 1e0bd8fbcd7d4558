#pragma once

// The eight inputs of password generation, in the order generate_password takes them.
// The defaults are the password tab's initial state.
struct PasswordOptions {
    int length = 14;
    int min_nums = 1;  // at least this many digits, only when use_nums is set
    int min_specs = 1; // at least this many symbols, only when use_syms is set
    bool use_upper = true;
    bool use_lower = true;
    bool use_nums = true;
    bool use_syms = true;
    bool avoid_amb = false; // drop "l1I0O" from the fill pool (not from the guaranteed part)

    bool operator==(const PasswordOptions&) const = default;
};
