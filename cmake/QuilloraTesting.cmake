find_package(GTest REQUIRED)
include(GoogleTest)

# Real playlists written by other programs, kept beside the repository.
set(QUILLORA_CORPUS_DIR "${PROJECT_SOURCE_DIR}/../shared/corpus/playlists"
    CACHE PATH "Folder of real-world playlists used as reader fixtures")

# quillora_add_test(name source...): one GoogleTest binary, registered with CTest.
function(quillora_add_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE quillora_core quillora_fake_platform GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUILLORA_CORPUS_DIR="${QUILLORA_CORPUS_DIR}"
    QUILLORA_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
    QUILLORA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
