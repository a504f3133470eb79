# Warnings for our own targets; third-party headers come in as SYSTEM includes.
function(corvalen_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()

# Further arguments are compile options of the sanitized build only.
function(corvalen_sanitize target)
  if(CORVALEN_SANITIZE)
    target_compile_options(${target} PRIVATE ${ARGN} -fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
