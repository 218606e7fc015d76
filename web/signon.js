// Shows why the last sign-on failed; the gateway names the reason in the address it sends us back to.
const reasons = {
  credentials: 'Usuario o contraseña incorrectos.',
  wait: 'Demasiados intentos fallidos. Espere unos segundos y vuelva a intentarlo.',
  unavailable: 'El servicio no está disponible en este momento. Inténtelo más tarde.',
  form: 'Indique el usuario y la contraseña.',
  ended: 'La sesión ha terminado.',
};
const reason = new URLSearchParams(location.search).get('error');
if (reason && reasons[reason]) {
  const error = document.getElementById('error');
  error.textContent = reasons[reason];
  error.hidden = false;
}

// After a refused sign-on the user name is still there and the focus waits in the password: only
// the name is kept, in this tab's own storage, never the password.
const form = document.getElementById('signon');
const user = document.getElementById('user');
form.addEventListener('submit', () => sessionStorage.setItem('zemo-user', user.value));
const kept = sessionStorage.getItem('zemo-user');
if (reason && reason !== 'ended' && kept) {
  user.value = kept;
  document.getElementById('password').focus();
}
