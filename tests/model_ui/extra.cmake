# The D-STAR dialog tests press keys and click with QTest.
target_link_libraries(test_model_ui PRIVATE Qt6::Test)
