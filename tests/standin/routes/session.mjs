// Sign-in in two steps and the member's profile. Step 1 prints a one-time code to the
// stand-in's log; step 2 accepts it once and answers a bearer token.

import { invalid, ok } from "../lib/http.mjs";
import { addUser, issueToken, newCode, state, userByMobile } from "../lib/state.mjs";

const MOBILE = /^\+?[0-9]{10,15}$/;

export default function register(api, { log }) {
  api.post(
    "/login",
    ({ body }) => {
      const mobile = typeof body.mobile === "string" ? body.mobile.trim() : "";
      if (!mobile) return invalid({ mobile: ["The mobile field is required."] });
      if (!MOBILE.test(mobile)) return invalid({ mobile: ["The mobile format is invalid."] });
      const step = Number(body.step);
      if (step === 1) {
        const code = newCode();
        state.codes.set(mobile, code);
        log(`sign-in code for ${mobile}: ${code}`);
        return ok(null, "The code was sent.");
      }
      if (step === 2) {
        const code = typeof body.code === "string" || typeof body.code === "number" ? String(body.code).trim() : "";
        if (!code) return invalid({ code: ["The code field is required."] });
        if (state.codes.get(mobile) !== code) return invalid({ code: ["The code is invalid or has expired."] });
        state.codes.delete(mobile);
        let user = userByMobile(mobile);
        const isNew = !user;
        if (!user) user = addUser({ mobile });
        return ok({ token: issueToken(user.id), is_new: isNew }, isNew ? "Welcome." : "Welcome back.");
      }
      return invalid({ step: ["The step must be 1 or 2."] });
    },
    { auth: false },
  );

  api.get("/userInfo", ({ user }) => ok({ name: user.name, mobile: user.mobile, email: user.email }));
}
