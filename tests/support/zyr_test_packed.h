// A field of a packed byte-layout record, read by value. GoogleTest's comparisons (and the
// containers' push_back) take their arguments by const reference; bound to a field of a packed
// record, that reference may sit at any byte address, and a 128-bit half is then loaded with an
// instruction that needs 16-byte alignment. value_of() takes the field by copy, which the
// compiler reads knowing where it sits: EXPECT_EQ(zyr_test::value_of(out->value.lo), 5u).
#pragma once

namespace zyr_test {

template <class T> constexpr T value_of(T a_value) { return a_value; }

} // namespace zyr_test
