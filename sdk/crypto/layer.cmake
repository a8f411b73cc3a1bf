# Signature schemes must give the same bytes on every build and machine:
# binary64 with round-to-nearest and no fused multiply-add.
target_compile_options(${name} PRIVATE -ffp-contract=off -fno-fast-math)
