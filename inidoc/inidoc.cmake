tvl_core_module(inidoc
  SOURCES
    inidoc/gnrl_format.cpp
    inidoc/gnrl_document.cpp
    inidoc/text_codec.cpp
    inidoc/text_document.cpp
  DEPENDS platform res)
