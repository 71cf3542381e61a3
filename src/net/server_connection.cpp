/*
 * Points the socket at the launch line's server, connects, starts the tick and arms the login task
 * that the tick then runs.
 */
#include "net/server_connection.h"

#include <QString>
#include <QTimer>

namespace heming {

void StartDirectConnection(ConnectionState& connection, Winsock& socket, QTimer& tick) {
  socket.RemoteHost = QString::fromStdU16String(connection.Launch.ServerHost);
  socket.RemotePort = connection.Launch.ServerPort;
  socket.Connect();
  tick.start();
  connection.Tasks.LoginTask.Arm();
}

}  // namespace heming
