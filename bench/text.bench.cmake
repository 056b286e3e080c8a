# The text view's edits: the comparison of the edit control's text with the file's, which runs at
# every change, and the save of an edited file, on a text of the largest size the view opens.
tvl_bench(text_bench
  SOURCES bench/text_bench.cpp
  MODULES inidocui)
