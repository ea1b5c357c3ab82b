#!/bin/sh
# Fails when a program of the set can reach the host other than through
# machine/. Every symbol that a program library or a program's main object
# leaves undefined must be on the list below: the machine's own calls
# (namespace pc), the program set's own code, and the few runtime functions
# that only compute (memory and string functions, formatting into a buffer,
# the floating-point environment, operator new and delete, the C++ runtime's
# exception and static-object support, sanitizer hooks). Anything else (files,
# folders, console, clocks, processes, signals, randomness, the environment,
# libraries such as SDL) is refused.
# Usage: check_host_calls.sh FILE...   (static libraries or object files)

# Namespaces of the program set's own code (the machine's is pc).
namespaces='shell|ts|art|fli|calc|chat|guess|intro|intro_assets|selfpic|command|fontprog|txtscreen'

# Mangled names: the machine's calls, but not its test machine (pc::testing);
# the program set's namespaces; functions of the global namespace (the demo's).
own="^(_ZN(K|V|VK)?[0-9]+(pc|$namespaces)[0-9A-Z]|_Z[0-9]+[a-z_]|_ZT[VIS]N?[0-9]+($namespaces))"
# The test machine, never for a program.
refused='^_ZN(K)?2pc7testing'

c_runtime='memcmp|memcpy|memmove|memset|memchr|strlen|strnlen|strcmp|strncmp|strcasecmp|strncasecmp|strcpy|strncpy|strcat|strncat|strchr|strrchr|strstr|strspn|strcspn|strtol|strtoul|strtoll|strtoull|strtod|strtof|strtold|atoi|atol|abs|labs|snprintf|vsnprintf|sprintf|vsprintf|toupper|tolower|__ctype_b_loc|__ctype_toupper_loc|__ctype_tolower_loc|feclearexcept|fetestexcept|fegetround|fesetround|sqrt|sqrtf|sin|cos|atan2|floor|ceil|fmod|pow|exp|log|lround|round|trunc'
# Fortified forms of the same functions (not __printf_chk and friends).
fortified='__(memcpy|memmove|memset|strcpy|strncpy|strcat|strncat|snprintf|vsnprintf|sprintf|vsprintf)_chk|__chk_fail|__stack_chk_fail'
cxx_runtime='_Znwm|_Znam|_ZdlPv|_ZdaPv|_ZdlPvm|_ZdaPvm|_ZnwmSt11align_val_t|_ZdlPvSt11align_val_t|_ZdlPvmSt11align_val_t|__cxa_guard_acquire|__cxa_guard_release|__cxa_guard_abort|__cxa_atexit|__dso_handle|__cxa_pure_virtual|__cxa_begin_catch|__cxa_end_catch|__cxa_rethrow|__cxa_allocate_exception|__cxa_free_exception|__cxa_throw|__gxx_personality_v0|_Unwind_Resume|_ZSt9terminatev|_ZSt[0-9]+__throw_[a-z_]+(PKc|v|m|iii)?|_GLOBAL_OFFSET_TABLE_'
sanitizers='__(asan|ubsan|sanitizer|lsan|tsan)_[A-Za-z0-9_]*|__sancov_[A-Za-z0-9_]*'
allowed="^(${c_runtime}|${fortified}|${cxx_runtime}|${sanitizers})\$"

status=0
for file in "$@"; do
  if ! symbols=$(nm -u --format=posix "$file"); then
    echo "$file: cannot be read" >&2
    status=1
    continue
  fi
  bad=$(echo "$symbols" | awk 'NF && $1 !~ /:$/ {print $1}' | sed 's/@.*//' | sort -u |
        grep -Ev "$allowed" | grep -Ev "$own")
  bad="$bad
$(echo "$symbols" | awk '{print $1}' | grep -E "$refused")"
  bad=$(echo "$bad" | sed '/^$/d' | sort -u)
  if [ -n "$bad" ]; then
    echo "$file reaches the host other than through machine/pc.h:" >&2
    echo "$bad" | c++filt | sed 's/^/  /' >&2
    status=1
  fi
done
exit $status
