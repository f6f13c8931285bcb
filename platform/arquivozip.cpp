#include "arquivozip.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace Zip {

QString CompactaArquivo(const QString &arquivoZip, const QString &arquivo)
{
    if (!QFileInfo(arquivo).isFile())
        return QStringLiteral("O arquivo %1 não existe.").arg(arquivo);
    int codigo = 0;
    zip_t *za = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!za) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        const QString motivo = QString::fromLocal8Bit(zip_error_strerror(&erro));
        zip_error_fini(&erro);
        return motivo;
    }
    QString motivo;
    zip_source_t *fonte = zip_source_file(za, QFile::encodeName(arquivo).constData(), 0, 0);
    zip_int64_t indice = -1;
    if (!fonte) {
        motivo = QString::fromLocal8Bit(zip_strerror(za));
    } else {
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        indice = zip_file_add(za, nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            motivo = QString::fromLocal8Bit(zip_strerror(za));
            zip_source_free(fonte);
        } else if (zip_set_file_compression(za, zip_uint64_t(indice), ZIP_CM_DEFLATE, 9) != 0) {
            motivo = QString::fromLocal8Bit(zip_strerror(za));
        }
    }
    if (!motivo.isEmpty()) {
        zip_discard(za);
        QFile::remove(arquivoZip);
        return motivo;
    }
    if (zip_close(za) != 0) {
        motivo = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        QFile::remove(arquivoZip);
    }
    return motivo;
}

QMap<QString, QByteArray> LeArquivos(const QByteArray &zip)
{
    QMap<QString, QByteArray> r;
    zip_error_t erro;
    zip_error_init(&erro);
    zip_source_t *fonte = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &erro);
    if (!fonte) {
        zip_error_fini(&erro);
        return r;
    }
    zip_t *za = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
    if (!za) {
        zip_source_free(fonte);
        zip_error_fini(&erro);
        return r;
    }
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0)
            continue;
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!f)
            continue;
        QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t lidos = zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
        if (lidos == zip_int64_t(st.size))
            r.insert(QString::fromUtf8(st.name), dados);
    }
    zip_close(za);
    zip_error_fini(&erro);
    return r;
}

} // namespace Zip
