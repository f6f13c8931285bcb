#pragma once
#include <QSqlDatabase>
#include <QString>

// Whether a product may not be deleted because a document still names it:
// an order line, an exit-invoice line or an entry-invoice line, checked in
// that order. When it is in use, `motivo` (if given) gets the message to
// show. A failing query throws Db::Error: the caller must not delete then.
bool ProdutoEmUso(QSqlDatabase db, qlonglong codprod, QString *motivo = nullptr);

// A reference becomes a file name in the photo folder: only a plain name
// may, never a path.
bool NomeDeArquivoValido(const QString &nome);

// The picture of a product: the folder's reference + ".jpg", else its
// "logo.jpg"; empty when neither file exists (or the folder is not set).
QString ArquivoFotoProduto(const QString &pastaFotos, const QString &referencia);
