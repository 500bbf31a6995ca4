// The route choice of one send and its one or two attempts.
#pragma once

#include "http_engine/cancel_registry.h"
#include "http_engine/send_args.h"
#include "http_engine/send_with_client.h"

namespace kobu::http_engine {

struct InnerOutcome {
  AttemptOutcome attempt;
  bool use_proxy = false;  // the answered attempt went through a proxy
};

// Private and local targets go direct; then a custom proxy; then the system proxy
// (falling back to direct on 407/408/502/503/504 or a "NetworkError:"); else direct.
InnerOutcome send_http_request_inner(const SendHttpRequestArgs& args, const CancelFlag& cancel);

}  // namespace kobu::http_engine
