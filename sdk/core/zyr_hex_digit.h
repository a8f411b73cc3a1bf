// The one reader of a hexadecimal digit. Every text reader of the tree that takes hex digits
// (hashes, node addresses, "0x" numbers, JSON escapes, the ASCII class table) asks it, so
// that they all take the same characters. Header only and constexpr, for the table built at
// compile time and for the JSON scanner's inner loop.
#pragma once

// The value of '0'-'9', 'a'-'f' or 'A'-'F' (0 to 15); -1 for any other character.
constexpr int zyr_hex_digit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
