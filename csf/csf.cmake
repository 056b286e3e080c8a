tvl_core_module(csf
  SOURCES
    csf/res_item.cpp
    csf/csf_file.cpp
    csf/resource_doc.cpp
    csf/text_transfer.cpp
  DEPENDS platform res)
