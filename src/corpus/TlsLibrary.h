// TlsLibrary(): the functions of the TLS library that the https:// client calls, looked up the
// first time a TLS connection is made. The library, and the many libraries it needs in turn, are
// loaded by the one run in many that makes such a connection: every other run starts without
// loading and relocating them (a few milliseconds, most of the start of a short run).
//
// Raises ETlsError "TLS error: the TLS library libgnutls.so.30 cannot be loaded." when the library
// or one of its functions is missing; a later call tries again. Threads: any; the lookup is done
// once, under a lock.
#pragma once

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

struct TTlsLibrary {
    decltype(&gnutls_certificate_allocate_credentials) CertificateAllocateCredentials = nullptr;
    decltype(&gnutls_certificate_free_credentials) CertificateFreeCredentials = nullptr;
    decltype(&gnutls_certificate_set_x509_system_trust) CertificateSetX509SystemTrust = nullptr;
    decltype(&gnutls_certificate_set_x509_trust_file) CertificateSetX509TrustFile = nullptr;
    decltype(&gnutls_certificate_verification_status_print) CertificateVerificationStatusPrint = nullptr;
    decltype(&gnutls_init) Init = nullptr;
    decltype(&gnutls_deinit) Deinit = nullptr;
    decltype(&gnutls_set_default_priority) SetDefaultPriority = nullptr;
    decltype(&gnutls_credentials_set) CredentialsSet = nullptr;
    decltype(&gnutls_server_name_set) ServerNameSet = nullptr;
    decltype(&gnutls_session_set_verify_cert) SessionSetVerifyCert = nullptr;
    decltype(&gnutls_session_get_verify_cert_status) SessionGetVerifyCertStatus = nullptr;
    decltype(&gnutls_transport_set_int2) TransportSetInt2 = nullptr;
    decltype(&gnutls_handshake_set_timeout) HandshakeSetTimeout = nullptr;
    decltype(&gnutls_handshake) Handshake = nullptr;
    decltype(&gnutls_bye) Bye = nullptr;
    decltype(&gnutls_record_send) RecordSend = nullptr;
    decltype(&gnutls_record_recv) RecordRecv = nullptr;
    decltype(&gnutls_record_get_direction) RecordGetDirection = nullptr;
    decltype(&gnutls_record_check_pending) RecordCheckPending = nullptr;
    decltype(&gnutls_error_is_fatal) ErrorIsFatal = nullptr;
    decltype(&gnutls_strerror) StrError = nullptr;
    gnutls_free_function* Free = nullptr;  // the library's own free, a variable of the library
};

// The library's name as the dynamic loader finds it.
constexpr const char* TlsLibraryName = "libgnutls.so.30";

const TTlsLibrary& TlsLibrary();
