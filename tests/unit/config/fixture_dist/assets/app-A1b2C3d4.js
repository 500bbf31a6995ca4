export const greet = () => "hello \"world\" ??=";
