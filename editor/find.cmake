# Find by name or content in a string table: the search and the enabling of find next and find
# previous (core); the frame and the pane call it.
tvl_core_module(find
  SOURCES editor/find_engine.cpp
  DEPENDS editor csf normalizer platform res)
