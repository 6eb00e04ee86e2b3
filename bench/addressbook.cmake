# The address book: 50,000 contacts added in one save, and all of them read back.
sorvane_bench(bench_addressbook ${CMAKE_CURRENT_SOURCE_DIR}/AddressBookBench.cpp sorvane_addressbook)
