# The Access SQL translator's fuzz target; include() from tests/fuzz's
# CMakeLists.txt where the fuzz targets are built (clang, -fsanitize=fuzzer).
add_executable(engine_translate_fuzz ${CMAKE_CURRENT_LIST_DIR}/engine_translate_fuzz.cpp)
target_link_libraries(engine_translate_fuzz PRIVATE tablorn_engine)
target_compile_options(engine_translate_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(engine_translate_fuzz PRIVATE -fsanitize=fuzzer)
