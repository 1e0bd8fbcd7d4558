# One interface target carries every warning and instrumentation flag.
add_library(vellinor_flags INTERFACE)
target_compile_features(vellinor_flags INTERFACE cxx_std_20)
target_compile_options(vellinor_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
                                                 -Wnon-virtual-dtor -Wcast-align)
if(VELLINOR_WERROR)
    target_compile_options(vellinor_flags INTERFACE -Werror)
endif()
if(VELLINOR_SANITIZE)
    target_compile_options(vellinor_flags INTERFACE -fsanitize=address,undefined
                                                     -fno-sanitize-recover=undefined
                                                     -fno-omit-frame-pointer)
    target_link_options(vellinor_flags INTERFACE -fsanitize=address,undefined)
endif()
