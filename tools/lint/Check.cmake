# The content check of weekwise-lint (Check.cpp) and the tests that run it; included by this
# folder's CMakeLists.txt after its targets are made.
target_sources(weekwise_lint_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Check.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/Hits.cpp)
target_link_libraries(weekwise_lint_core PUBLIC ww_content)
target_compile_definitions(weekwise_lint_core PRIVATE
    WEEKWISE_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")

if(WEEKWISE_TESTS)
    # The shipped content set must be free of errors.
    add_test(NAME lint_shipped_content
        COMMAND weekwise-lint check ${PROJECT_SOURCE_DIR}/assets/content)
    # A folder is a whole set unless --part says otherwise: the test fixture has no content for
    # the scheduler, which the game loads by path.
    set(fixture ${PROJECT_SOURCE_DIR}/tests/game/content/fixture)
    add_test(NAME lint_a_set_without_the_scheduler_content_fails
        COMMAND weekwise-lint check ${fixture})
    set_tests_properties(lint_a_set_without_the_scheduler_content_fails PROPERTIES
        PASS_REGULAR_EXPRESSION "DataAccessors/StandardEvents.json: DataAccessors/StandardEvents: error E008: the game loads .*\n1 error\\(s\\)")
    add_test(NAME lint_a_part_of_a_set_needs_none_of_them
        COMMAND weekwise-lint check --part ${fixture})
    # A small broken set: the check fails, and names its faults by code.
    set(broken ${PROJECT_SOURCE_DIR}/tests/game/content/broken)
    add_test(NAME lint_broken_content_fails COMMAND weekwise-lint ${broken})
    set_tests_properties(lint_broken_content_fails PROPERTIES WILL_FAIL TRUE)
    add_test(NAME lint_broken_content_text COMMAND weekwise-lint check ${broken})
    set_tests_properties(lint_broken_content_text PROPERTIES PASS_REGULAR_EXPRESSION
        "Orphan.FinishedFlagToSet: error E007.*Broken.FinishedTitle: error E003.*Broken.FinishedTitle: error E002: syntax error: Unmatched square bracket at 4 in: span\\[30\n.*Broken.Duration: error E003.*Broken.Predicate: error E005.*Broken.Predicate: error E004.*Broken.RandomEventPredicate: error E006.*Broken.CoolDown: error E002: syntax error: Unknown function: spam\n.*11 error\\(s\\), 5 warning\\(s\\)")
    add_test(NAME lint_broken_content_json COMMAND weekwise-lint check --json ${broken})
    set_tests_properties(lint_broken_content_json PROPERTIES PASS_REGULAR_EXPRESSION
        "\"code\": \"W004\".*\"code\": \"E007\".*\"code\": \"W001\".*\"errors\": 11")
endif()
