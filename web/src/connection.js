// The WebSocket to the host program. The token comes from the page's own address; the server
// also accepts the cookie it set with the page.

export class Connection {
  constructor(onMessage, onState) {
    this.onMessage = onMessage;
    this.onState = onState;
    this.socket = null;
    this.ended = false;
    this.open();
  }

  open() {
    const token = new URLSearchParams(location.search).get('token') || '';
    const url = `ws://${location.host}/ws?token=${encodeURIComponent(token)}`;
    const socket = new WebSocket(url);
    this.socket = socket;
    socket.addEventListener('open', () => this.onState('open'));
    socket.addEventListener('message', (event) => {
      let message;
      try {
        message = JSON.parse(event.data);
      } catch (e) {
        console.error('Nachricht des Programms nicht lesbar', e);
        return;
      }
      if (message.type === 'bye') this.ended = true;
      this.onMessage(message);
    });
    socket.addEventListener('close', () => {
      this.onState(this.ended ? 'ended' : 'lost');
      // The program may still run (a reload of the page, a short interruption): try again.
      if (!this.ended) setTimeout(() => this.open(), 1500);
    });
  }

  send(message) {
    if (this.socket && this.socket.readyState === WebSocket.OPEN) {
      this.socket.send(JSON.stringify(message));
      return true;
    }
    return false;
  }
}
