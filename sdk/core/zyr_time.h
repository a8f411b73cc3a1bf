/*
 * Time stamps and their texts.
 *
 * Writer: "Fri, 15 Mar 2024 14:02:09 +0300" (local time and its UTC offset,
 * English names whatever the process locale). Reader: the same without the
 * weekday, "15 Mar 2024 14:02:09 +0300". Simplified form: "yymmdd", read as
 * one second after local midnight of that day. Readers give 0 on failure after
 * one logged message.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t zyr_time_t;     /* seconds since the UNIX epoch */
typedef uint64_t zyr_nanotime_t; /* nanoseconds since the UNIX epoch */

/* Length of the writer's form for four-digit years, without the terminator. */
#define ZYR_TIME_RFC822_LEN 31

/* Characters written (the whole offset part counted even when the buffer cut it;
 * only the date part when it filled the buffer exactly); -1 when the date part does
 * not fit, -2 when the time cannot be converted. */
int zyr_time_to_str_rfc822(char *buffer, size_t size, zyr_time_t time);
int zyr_nanotime_to_str_rfc822(char *buffer, size_t size, zyr_nanotime_t nanotime);
zyr_time_t zyr_time_from_str_rfc822(const char *text);
zyr_time_t zyr_time_from_str_simplified(const char *text);

#ifdef __cplusplus
}
#endif
