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

// Whether a line of a product whose `TipoFracionamento` is `fracionamento`
// may hold `quantidade`: a product sold by the unit ("INTEIRO") takes whole
// numbers only; "FRACIONAR", "MEIA" (brought to half units by the screens)
// and a product with no setting take fractions.
bool QuantidadeAceita(const QString &fracionamento, double quantidade);
// Whether a product of that `TipoFracionamento` is sold by the unit only.
bool VendidoPorUnidade(const QString &fracionamento);
inline const QString kMsgQuantidadeFracao =
    QStringLiteral("Este produto é vendido por unidade: a quantidade não pode ter fração.");
