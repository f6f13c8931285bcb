#pragma once
#include "tfrmplanotitulos.h"

// "Troca de Numerários": open titles of the till replaced by a new plan over
// other payment kinds, for the receipt screen's current row's customer and
// order; the cash rows are settled at once.
class TfrmTrocaNumerarios : public TfrmPlanoTitulos
{
    Q_OBJECT
public:
    TfrmTrocaNumerarios(const LinhaPendente &linha, const QString &historico, const QList<qint64> &codrecs,
                        QWidget *owner = nullptr);
    const TitulosTroca &titulos() const { return m_titulos; }

protected:
    bool conclui() override;

private:
    TitulosTroca m_titulos;
    QList<qint64> m_codrecs;
};
