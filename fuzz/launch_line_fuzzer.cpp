// The lobby's launch line, as UTF-16 code units straight from the bytes (lone
// surrogates included), and everything start-up builds from its fields: the login
// packet and the proxy requests.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/launch_parameters.h"
#include "net/login_packet.h"
#include "net/proxy_negotiation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heming;
  std::u16string line;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    line.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  }
  LaunchLineResult result = ParseLaunchLine(line);
  if (result.Status != LaunchLineStatus::kOk) return 0;
  LaunchParameters& launch = result.Parameters;
  BuildLoginPacket(launch.AccountId, launch.LoginKey);
  LocationFontSize(12, 0.8f, launch.LocationText);
  for (std::uint8_t step :
       {proxy_step::kGreeting, proxy_step::kAuthentication, proxy_step::kConnect}) {
    BuildProxyRequest(step, launch);
  }
  launch.WipeLoginKey();
  return 0;
}
