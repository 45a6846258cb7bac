// The owner of the tests' precompiled headers (tests/CMakeLists.txt); no code.
