# The reactor's TLS client sessions use OpenSSL; the reactor itself needs POSIX threads.
find_package(OpenSSL REQUIRED)
target_link_libraries(${name} PUBLIC OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
