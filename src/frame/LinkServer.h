#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// The running program's door for open requests from outside, in place of a shell DDE channel.
// A local socket that only its own user can reach (the socket is made for the user alone, and
// a peer of another user is turned away). Each request is one line of UTF-8 text, such as
// "[open(/home/ann/Plan.tbh)]". The server acknowledges each request with "OK" on a line as it
// arrives and carries it out afterwards, from the event loop: carrying it out may show a
// message box, and the sender must not wait for the user.
class LinkServer : public QObject {
    Q_OBJECT

  public:
    // Carries one request out.
    using Handler = std::function<void(const QString& request)>;

    LinkServer(const QString& name, Handler handler, QObject* parent = nullptr);
    ~LinkServer() override;

    // Starts listening; false when another live server holds the name.
    bool Listen();
    bool IsListening() const;

    // The name the program's server uses: a socket in the user's runtime folder when there is
    // one that is the user's alone, else in a folder "tabulon-link-<uid>" of the temporary folder
    // that the program makes with mode 0700. Empty, so that no server listens and no request is
    // sent, when that folder is not the user's private folder (not a folder, a link, another's, or
    // open to others). TABULON_LINK_SOCKET overrides.
    static QString DefaultName();

    // Sends the requests to the server of that name and waits for the answers; false when no
    // server answers them all within timeoutMs. Blocks: for the command line, before any event
    // loop runs.
    static bool Send(const QString& name, const QStringList& requests, int timeoutMs = 5000);

    // The open request for a file, with its path made absolute.
    static QString OpenRequest(const QString& path);

    // Requests longer than this are dropped with their connection.
    static constexpr qsizetype kMaxRequestBytes = 64 * 1024;

  private:
    void Accept();
    void Read(QLocalSocket* socket);

    QString name_;
    Handler handler_;
    QLocalServer* server_ = nullptr;
};
