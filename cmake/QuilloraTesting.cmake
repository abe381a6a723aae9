find_package(GTest REQUIRED)
include(GoogleTest)

# quillora_add_test(name source... [LABELS label...]): one GoogleTest binary,
# registered with CTest; its tests carry the labels given.
function(quillora_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE quillora_test_support GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUILLORA_CORPUS_DIR="${QUILLORA_CORPUS_DIR}"
    QUILLORA_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
    QUILLORA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set(properties)
  if(arg_LABELS)
    set(properties PROPERTIES LABELS "${arg_LABELS}" TIMEOUT 600)
  endif()
  # A case prints by its name (NamedCase); the value would only repeat it.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${properties})
endfunction()
