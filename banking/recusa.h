#pragma once
#include <QString>
#include <stdexcept>

// A write of the money screens refused for a reason the person can act on
// (a field that does not hold, a title settled meanwhile): nothing was
// written, and the screen shows the message.
class Recusa : public std::runtime_error
{
public:
    explicit Recusa(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};
