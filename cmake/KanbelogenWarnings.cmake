# Every target of the project builds with all warnings on, and warnings are errors.
if(MSVC)
  add_compile_options(/W4 /WX /utf-8)
else()
  add_compile_options(-Wall -Wextra -Werror)
endif()
