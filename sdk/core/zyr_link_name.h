/*
 * ZYR_LINK_NAME(name): the name the linker sees for a C declaration.
 *
 * A few functions and variables of the C API keep their established source names
 * (crc32c, randombytes, _log_it, g_config, ...) for their many callers, while every
 * exported symbol of the SDK carries the project's prefix so it cannot clash at link
 * time with a same-named function of another library (hash and post-quantum libraries
 * define most of these names). The macro goes after the declarator in the header:
 *
 *     uint32_t crc32c(uint32_t crc, const void *data, size_t length) ZYR_LINK_NAME(zyr_crc32c);
 *
 * The definition then needs no change: it takes the name from the declaration it sees.
 */
#pragma once

#define ZYR_LINK_NAME_TEXT_(x) #x
#define ZYR_LINK_NAME_TEXT(x) ZYR_LINK_NAME_TEXT_(x)
#define ZYR_LINK_NAME(name) __asm__(ZYR_LINK_NAME_TEXT(__USER_LABEL_PREFIX__) #name)
