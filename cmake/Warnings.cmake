# tt_warnings(target): the project's warning set on one target.
#
# Beyond -Wall -Wextra: shadowed names, implicit narrowing, what ISO C++
# does not allow, a class with virtual functions deleted through a base
# without a virtual destructor, an override that hides its base's other
# overloads, and C-style casts in our own C++ (system headers such as Qt's
# and SDL's are exempt, as the compiler treats them).
set(TT_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wpedantic -Wnon-virtual-dtor
    -Woverloaded-virtual $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)

function(tt_warnings target)
  target_compile_options(${target} PRIVATE ${TT_WARNINGS})
  if(TT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
