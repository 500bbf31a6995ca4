#include "http_engine/send_args.h"

namespace kobu::http_engine {

CommandOutcome send_http_request(const SendHttpRequestArgs& args, ArrivalRegistration registration) {
  if (registration.poisoned()) return CommandOutcome::error(kRegistryPoisoned);
  std::string id = registration.id();
  registration.release();
  (void)args;
  if (!cancel_registry().remove(id)) return CommandOutcome::error(kRegistryPoisoned);
  return CommandOutcome::error("send_http_request: not implemented yet");
}

CommandOutcome send_http_request(const SendHttpRequestArgs& args) {
  return send_http_request(args, register_send_on_arrival(args.request_id));
}

CommandOutcome cancel_http_request(const std::string& request_id) {
  if (!cancel_registry().cancel(request_id)) return CommandOutcome::error(kRegistryPoisoned);
  return CommandOutcome::null();
}

}  // namespace kobu::http_engine
