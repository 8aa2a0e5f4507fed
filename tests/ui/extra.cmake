# The grid tests drive the widgets with QTest.
target_link_libraries(test_ui PRIVATE Qt6::Test)
