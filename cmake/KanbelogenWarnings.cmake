# Every target of the project builds with all warnings on. Warnings become errors only in the
# builds of the project's own developers and CI: the Makefile and the dev preset set
# CMAKE_COMPILE_WARNING_AS_ERROR. Anyone else's compiler (a newer one, another optimisation
# level) may warn where ours does not, and that must not stop their build.
if(MSVC)
  add_compile_options(/W4 /utf-8)
else()
  add_compile_options(-Wall -Wextra)
endif()
