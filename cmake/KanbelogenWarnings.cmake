# Every target of the project builds with all warnings on, and warnings are errors.
add_compile_options(-Wall -Wextra -Werror)
