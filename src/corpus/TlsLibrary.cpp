#include "corpus/TlsLibrary.h"

#include <dlfcn.h>

#include <string>

#include "corpus/TlsSession.h"

namespace {

// Looks up name in library into slot; false when it is missing.
template <typename T>
bool Find(void* library, const char* name, T& slot) {
    slot = reinterpret_cast<T>(::dlsym(library, name));
    return slot != nullptr;
}

bool FindAll(void* library, TTlsLibrary& tls) {
    return Find(library, "gnutls_certificate_allocate_credentials", tls.CertificateAllocateCredentials) &&
           Find(library, "gnutls_certificate_free_credentials", tls.CertificateFreeCredentials) &&
           Find(library, "gnutls_certificate_set_x509_system_trust", tls.CertificateSetX509SystemTrust) &&
           Find(library, "gnutls_certificate_set_x509_trust_file", tls.CertificateSetX509TrustFile) &&
           Find(library, "gnutls_certificate_verification_status_print", tls.CertificateVerificationStatusPrint) &&
           Find(library, "gnutls_init", tls.Init) && Find(library, "gnutls_deinit", tls.Deinit) &&
           Find(library, "gnutls_set_default_priority", tls.SetDefaultPriority) &&
           Find(library, "gnutls_credentials_set", tls.CredentialsSet) &&
           Find(library, "gnutls_server_name_set", tls.ServerNameSet) &&
           Find(library, "gnutls_session_set_verify_cert", tls.SessionSetVerifyCert) &&
           Find(library, "gnutls_session_get_verify_cert_status", tls.SessionGetVerifyCertStatus) &&
           Find(library, "gnutls_transport_set_int2", tls.TransportSetInt2) &&
           Find(library, "gnutls_handshake_set_timeout", tls.HandshakeSetTimeout) &&
           Find(library, "gnutls_handshake", tls.Handshake) && Find(library, "gnutls_bye", tls.Bye) &&
           Find(library, "gnutls_record_send", tls.RecordSend) && Find(library, "gnutls_record_recv", tls.RecordRecv) &&
           Find(library, "gnutls_record_get_direction", tls.RecordGetDirection) &&
           Find(library, "gnutls_record_check_pending", tls.RecordCheckPending) &&
           Find(library, "gnutls_error_is_fatal", tls.ErrorIsFatal) && Find(library, "gnutls_strerror", tls.StrError) &&
           Find(library, "gnutls_free", tls.Free);
}

// Loads the library and finds its functions; raises ETlsError when it cannot.
TTlsLibrary Load() {
    // Kept loaded for the rest of the run: sessions may be made again at any time.
    void* library = ::dlopen(TlsLibraryName, RTLD_NOW | RTLD_LOCAL);
    TTlsLibrary found;
    if (library == nullptr || !FindAll(library, found)) {
        if (library != nullptr) ::dlclose(library);
        throw ETlsError(std::string("TLS error: the TLS library ") + TlsLibraryName + " cannot be loaded.");
    }
    return found;
}

}  // namespace

const TTlsLibrary& TlsLibrary() {
    // A static's first initialisation runs once, other threads waiting; one that raises is tried
    // again by the next call.
    static const TTlsLibrary tls = Load();
    return tls;
}
