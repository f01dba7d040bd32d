# One warning set for every target of the project.
function(vellorin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                                           -Woverloaded-virtual -Wformat=2)
  if(VELLORIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
