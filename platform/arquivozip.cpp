/*
 * Packs one file into a new zip archive on disk and unpacks a zip held in memory, both through
 * libzip. The two report failure differently: CompactaArquivo returns a Portuguese message, empty
 * on success, while LeArquivos returns whatever entries it could read in full. Most of the care
 * goes into ownership, since libzip takes over a source or frees an archive only when the call
 * succeeds, and into fetching error texts before the object that holds them is released.
 */
#include "arquivozip.h"
#include "registrofalhas.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace Zip {

namespace {

// The library's reason for `codigo` in Portuguese; its own words (in
// English, with the system's) go to the log.
QString Motivo(int codigo, const QString &ingles, const QString &arquivoZip, const QString &arquivo)
{
    RegistroFalhas::escreve(QStringLiteral("[zip] %1 <- %2: erro %3 da compactação: %4")
                                .arg(arquivoZip, arquivo)
                                .arg(codigo)
                                .arg(ingles));
    return MensagemDaCompactacao(codigo, arquivoZip, arquivo);
}

} // namespace

QString MensagemDaCompactacao(int codigo, const QString &arquivoZip, const QString &arquivo)
{
    // Codes are grouped by the file the user has to look at: trouble reading names the source
    // file, trouble writing names the archive. An unlisted code keeps its number in the message.
    switch (codigo) {
    case ZIP_ER_OK:
        return QString();
    case ZIP_ER_READ:
    case ZIP_ER_NOENT:
    case ZIP_ER_EOF:
    case ZIP_ER_CRC:
        return QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo);
    case ZIP_ER_OPEN:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_WRITE:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_REMOVE:
    case ZIP_ER_EXISTS:
    case ZIP_ER_RDONLY:
        return QStringLiteral("Não foi possível gravar o arquivo compactado %1.").arg(arquivoZip);
    case ZIP_ER_MEMORY:
        return QStringLiteral("Faltou memória para compactar o arquivo %1.").arg(arquivo);
    default:
        return QStringLiteral("Não foi possível compactar o arquivo %1 (erro %2 da compactação).").arg(arquivo).arg(codigo);
    }
}

QString CompactaArquivo(const QString &arquivoZip, const QString &arquivo)
{
    // Tested before the archive is opened, so a missing file or a folder leaves an existing
    // archive untouched.
    if (!QFileInfo(arquivo).isFile())
        return QStringLiteral("O arquivo %1 não existe.").arg(arquivo);
    int codigo = 0;
    // With ZIP_TRUNCATE, entries of an archive already at this path are not carried over.
    zip_t *za = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!za) {
        zip_error_t erro;
        zip_error_init_with_code(&erro, codigo);
        // There is no archive handle to ask here, so the text is built from the code. It belongs
        // to `erro` and has to be converted before zip_error_fini.
        const QString motivo = Motivo(codigo, QString::fromLocal8Bit(zip_error_strerror(&erro)), arquivoZip, arquivo);
        zip_error_fini(&erro);
        return motivo;
    }
    // The archive's last failure, said in Portuguese.
    const auto falha = [&] {
        return Motivo(zip_error_code_zip(zip_get_error(za)), QString::fromLocal8Bit(zip_strerror(za)), arquivoZip,
                      arquivo);
    };
    QString motivo;
    // Start 0 and length 0 mean the whole file. Its contents are read only at zip_close, which is
    // why read errors can still appear there.
    zip_source_t *fonte = zip_source_file(za, QFile::encodeName(arquivo).constData(), 0, 0);
    zip_int64_t indice = -1;
    if (!fonte) {
        motivo = falha();
    } else {
        // The entry carries the bare file name without its folders: /tmp/a/notas.txt is stored as
        // notas.txt.
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        indice = zip_file_add(za, nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            motivo = falha();
            // A failed add leaves the source with the caller. After a successful one it belongs to
            // `za`, so the compression branch below must not free it.
            zip_source_free(fonte);
        } else if (zip_set_file_compression(za, zip_uint64_t(indice), ZIP_CM_DEFLATE, 9) != 0) {
            motivo = falha();
        }
    }
    if (!motivo.isEmpty()) {
        zip_discard(za);
        QFile::remove(arquivoZip);
        return motivo;
    }
    // A successful close frees `za`; a failed one does not, hence the discard. The path is then
    // cleared, so no archive remains there after an error.
    if (zip_close(za) != 0) {
        motivo = falha();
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
    // The buffer is used in place, not copied (the 0 leaves its freeing to the caller), so `zip`
    // has to stay alive until zip_close.
    zip_source_t *fonte = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &erro);
    if (!fonte) {
        zip_error_fini(&erro);
        return r;
    }
    zip_t *za = zip_open_from_source(fonte, ZIP_RDONLY, &erro);
    if (!za) {
        // Opening takes over the source only on success; here it is still ours to free.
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
        // An entry read short or with an error (-1) is left out without notice, while an empty one
        // reads 0 of 0 bytes and is kept. Of two entries with the same name the later one wins.
        if (lidos == zip_int64_t(st.size))
            r.insert(QString::fromUtf8(st.name), dados);
    }
    zip_close(za);
    zip_error_fini(&erro);
    return r;
}

} // namespace Zip
