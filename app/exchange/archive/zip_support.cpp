/*
 * Turns libzip errors into text: an open archive's current error, or a bare code through a
 * temporary zip_error_t freed once read.
 */
#include "zip_support.h"

namespace exchange {

QString zipMessage(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

QString zipMessage(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

} // namespace exchange
