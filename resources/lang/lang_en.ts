<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="es_ES">
<context>
    <name>MainWindow</name>
    <message>
        <source>Vellinor</source>
        <translation>Vellinor</translation>
    </message>
    <message>
        <source>🔑 Contraseña</source>
        <translation>🔑 Password</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Longitud (5 -128):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Length (5 - 128):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Modo Compliance:&lt;/b&gt;</source>
        <translation>&lt;b&gt;Compliance Mode:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>── Modo manual ──</source>
        <translation>── Manual mode ──</translation>
    </message>
    <message>
        <source>Active Directory</source>
        <translation>Active Directory</translation>
    </message>
    <message>
        <source>AWS IAM</source>
        <translation>AWS IAM</translation>
    </message>
    <message>
        <source>PCI-DSS</source>
        <translation>PCI-DSS</translation>
    </message>
    <message>
        <source>NIST 800-63B</source>
        <translation>NIST 800-63B</translation>
    </message>
    <message>
        <source>Modo Manual</source>
        <translation>Manual Mode</translation>
    </message>
    <message>
        <source>A-Z (Mayúsculas)</source>
        <translation>A-Z (Uppercase)</translation>
    </message>
    <message>
        <source>a-z (Minúsculas)</source>
        <translation>a-z (Lowercase)</translation>
    </message>
    <message>
        <source>0-9 (Números)</source>
        <translation>0-9 (Numbers)</translation>
    </message>
    <message>
        <source>Símbolos (#%*@!%&amp;$? y más)</source>
        <translation>Symbols (#%*@!%&amp;$? and more)</translation>
    </message>
    <message>
        <source>Evitar caracteres ambiguos (ej. l, 1, I, 0, O)</source>
        <translation>Avoid ambiguous characters (e.g. l, 1, I, 0, O)</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Mínimo de números (0-9):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Minimum digits (0-9):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Mínimo de especiales:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Minimum symbols:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Fortaleza: %p%</source>
        <translation>Strength: %p%</translation>
    </message>
    <message>
        <source>Generar Contraseña</source>
        <translation>Generate Password</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>📋</source>
        <translation>📋</translation>
    </message>
    <message>
        <source>🔏 Frase de Contraseña</source>
        <translation>🔏 Passphrase</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Número de palabras (3 - 20):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Number of words (3 - 20):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Separador:</source>
        <translation>Separator:</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>El valor debe estar entre 3 y 20. Usa 6 palabras o más para generar una frase de contraseña segura.</source>
        <translation>The value must be between 3 and 20. Use 6 or more words to generate a secure passphrase.</translation>
    </message>
    <message>
        <source>Capitalizar (Cada palabra inicia con mayúscula)</source>
        <translation>Capitalize (each word starts with a capital letter)</translation>
    </message>
    <message>
        <source>Incluir número aleatorio</source>
        <translation>Include a random number</translation>
    </message>
    <message>
        <source>Generar Frase</source>
        <translation>Generate Passphrase</translation>
    </message>
    <message>
        <source>👤 Usuario</source>
        <translation>👤 Username</translation>
    </message>
    <message>
        <source>Tipo de Usuario:</source>
        <translation>Username Type:</translation>
    </message>
    <message>
        <source>Palabra aleatoria</source>
        <translation>Random word</translation>
    </message>
    <message>
        <source>Correo electrónico</source>
        <translation>Email address</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>Dominio (Opcional):</source>
        <translation>Domain (Optional):</translation>
    </message>
    <message>
        <source>ej. ejemplo.com (sin @)</source>
        <translation>e.g. example.com (without @)</translation>
    </message>
    <message>
        <source>Tag de Servicio:</source>
        <translation>Service Tag:</translation>
    </message>
    <message>
        <source>Incluir (+tag)</source>
        <translation>Include (+tag)</translation>
    </message>
    <message>
        <source>ej. netflix</source>
        <translation>e.g. netflix</translation>
    </message>
    <message>
        <source>Generar Usuario</source>
        <translation>Generate Username</translation>
    </message>
    <message>
        <source>🛡️ Validar</source>
        <translation>🛡️ Validate</translation>
    </message>
    <message>
        <source>Comprueba qué tan rápido un atacante podría descifrar tu contraseña.</source>
        <translation>Check how fast an attacker could crack your password.</translation>
    </message>
    <message>
        <source>Contraseña:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Ingresa contraseña...</source>
        <translation>Enter password...</translation>
    </message>
    <message>
        <source>👁️</source>
        <translation>👁️</translation>
    </message>
    <message>
        <source>🔒 Verificar en Have I Been Pwned</source>
        <translation>🔒 Check on Have I Been Pwned</translation>
    </message>
    <message>
        <source>🔍 Verificar ahora</source>
        <translation>🔍 Check now</translation>
    </message>
    <message>
        <source>Tiempo estimado: -</source>
        <translation>Estimated time: -</translation>
    </message>
    <message>
        <source>🔐 Tokens API &amp; Nube</source>
        <translation>🔐 API &amp; Cloud Tokens</translation>
    </message>
    <message>
        <source>Genera tokens seguros para APIs, servicios cloud y UUIDs únicos.</source>
        <translation>Generate secure tokens for APIs, cloud services and unique UUIDs.</translation>
    </message>
    <message>
        <source>Tipo de Token:</source>
        <translation>Token Type:</translation>
    </message>
    <message>
        <source>URL-safe Token (secrets.token_urlsafe)</source>
        <translation>URL-safe Token (secrets.token_urlsafe)</translation>
    </message>
    <message>
        <source>Hexadecimal Token (secrets.token_hex)</source>
        <translation>Hexadecimal Token (secrets.token_hex)</translation>
    </message>
    <message>
        <source>UUID v4 (uuid.uuid4)</source>
        <translation>UUID v4 (uuid.uuid4)</translation>
    </message>
    <message>
        <source>Bearer Token (prefijo + token_urlsafe)</source>
        <translation>Bearer Token (prefix + token_urlsafe)</translation>
    </message>
    <message>
        <source>Longitud (bytes):</source>
        <translation>Length (bytes):</translation>
    </message>
    <message>
        <source>Generar Token</source>
        <translation>Generate Token</translation>
    </message>
    <message>
        <source>🔐 Bóveda Cifrada</source>
        <translation>🔐 Encrypted Vault</translation>
    </message>
    <message>
        <source>Exporta e importa datos cifrados con Argon2id y AES-256. Requiere contraseña maestra.</source>
        <translation>Export and import data encrypted with Argon2id and AES-256. Requires a master password.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Exportar Bóveda&lt;/b&gt;</source>
        <translation>&lt;b&gt;Export Vault&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Algoritmo KDF:</source>
        <translation>KDF Algorithm:</translation>
    </message>
    <message>
        <source>Función de derivación de clave. Argon2id es más resistente a ataques GPU y de fuerza bruta.</source>
        <translation>Key derivation function. Argon2id is more resistant to GPU and brute-force attacks.</translation>
    </message>
    <message>
        <source>Argon2id (recomendado)</source>
        <translation>Argon2id (recommended)</translation>
    </message>
    <message>
        <source>PBKDF2-SHA256 (fallback stdlib)</source>
        <translation>PBKDF2-SHA256 (stdlib fallback)</translation>
    </message>
    <message>
        <source>Ingresa los datos a cifrar (JSON, texto, etc.)...</source>
        <translation>Enter the data to encrypt (JSON, text, etc.)...</translation>
    </message>
    <message>
        <source>🔒 Exportar y Cifrar</source>
        <translation>🔒 Export and Encrypt</translation>
    </message>
    <message>
        <source>&lt;b&gt;Importar Bóveda&lt;/b&gt;</source>
        <translation>&lt;b&gt;Import Vault&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Selecciona archivo de bóveda...</source>
        <translation>Select vault file...</translation>
    </message>
    <message>
        <source>📁</source>
        <translation>📁</translation>
    </message>
    <message>
        <source>🔓 Importar y Descifrar</source>
        <translation>🔓 Import and Decrypt</translation>
    </message>
    <message>
        <source>📱 Generador TOTP</source>
        <translation>📱 TOTP Generator</translation>
    </message>
    <message>
        <source>Genera secretos TOTP para autenticación de dos factores (2FA/MFA).</source>
        <translation>Generate TOTP secrets for two-factor authentication (2FA/MFA).</translation>
    </message>
    <message>
        <source>&lt;b&gt;Emisor y Cuenta&lt;/b&gt;</source>
        <translation>&lt;b&gt;Issuer and Account&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Emisor:</source>
        <translation>Issuer:</translation>
    </message>
    <message>
        <source>ej. Google, GitHub, etc.</source>
        <translation>e.g. Google, GitHub, etc.</translation>
    </message>
    <message>
        <source>Cuenta:</source>
        <translation>Account:</translation>
    </message>
    <message>
        <source>ej. usuario@ejemplo.com</source>
        <translation>e.g. user@example.com</translation>
    </message>
    <message>
        <source>🔑 Generar Secreto TOTP</source>
        <translation>🔑 Generate TOTP Secret</translation>
    </message>
    <message>
        <source>&lt;b&gt;Secreto Base32&lt;/b&gt;</source>
        <translation>&lt;b&gt;Base32 Secret&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;URI otpauth://&lt;/b&gt;</source>
        <translation>&lt;b&gt;otpauth:// URI&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Código QR&lt;/b&gt;</source>
        <translation>&lt;b&gt;QR Code&lt;/b&gt;</translation>
    </message>
    <message>
        <source>El código QR aparecerá aquí</source>
        <translation>The QR code will appear here</translation>
    </message>
    <message>
        <source>💾 Guardar QR como PNG</source>
        <translation>💾 Save QR as PNG</translation>
    </message>
    <message>
        <source>Idioma:</source>
        <translation>Language:</translation>
    </message>
</context>
<context>
    <name>VellinorApp</name>
    <message>
        <source>Archivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Herramientas</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Limpiar Portapapeles</source>
        <translation>Clear Clipboard</translation>
    </message>
    <message>
        <source>Opciones</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Ayuda</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Documentación en línea</source>
        <translation>Online documentation</translation>
    </message>
    <message>
        <source>Acerca de Vellinor...</source>
        <translation>About Vellinor...</translation>
    </message>
    <message>
        <source>Portapapeles Limpio</source>
        <translation>Clean clipboard</translation>
    </message>
    <message>
        <source>El portapapeles ha sido borrado por seguridad.</source>
        <translation>The clipboard has been cleared for security reasons.</translation>
    </message>
    <message>
        <source>Acerca de Vellinor</source>
        <translation>About Vellinor</translation>
    </message>
    <message>
        <source>Versión:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Aplicación de código abierto diseñada para generar, validar y proteger credenciales criptográficas asegurando tu privacidad offline-first.</source>
        <translation>Open source application designed to generate, validate and protect cryptographic credentials ensuring your offline-first privacy.</translation>
    </message>
    <message>
        <source>Visitar el sitio web oficial</source>
        <translation>Visit the official website</translation>
    </message>
    <message>
        <source>Bloqueado por Política:</source>
        <translation>Blocked by Policy:</translation>
    </message>
    <message>
        <source>Error: Sin diccionario</source>
        <translation>Error: No dictionary</translation>
    </message>
    <message>
        <source>Selecciona opciones</source>
        <translation>Select options</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Módulo &apos;qrcode&apos; no instalado.
Usa el secreto manual.</source>
        <translation>&apos;qrcode&apos; module not installed.
Use the secret manually.</translation>
    </message>
    <message>
        <source>No hay un código QR para guardar.</source>
        <translation>There is no QR code to save.</translation>
    </message>
    <message>
        <source>Guardar Código QR</source>
        <translation>Save QR Code</translation>
    </message>
    <message>
        <source>No se pudo guardar el código QR.</source>
        <translation>The QR code could not be saved.</translation>
    </message>
    <message>
        <source>Éxito</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Código QR guardado correctamente.</source>
        <translation>QR code saved successfully.</translation>
    </message>
    <message>
        <source>Tiempo estimado:</source>
        <translation>Estimated time:</translation>
    </message>
    <message>
        <source>Tiempo estimado: -</source>
        <translation>Estimated time: -</translation>
    </message>
    <message>
        <source>Ingresa una contraseña...</source>
        <translation>Enter a password...</translation>
    </message>
    <message>
        <source>Vacío</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>Ingresa una contraseña para validar.</source>
        <translation>Enter a password to validate.</translation>
    </message>
    <message>
        <source>Consultando de forma anónima...</source>
        <translation>Checking anonymously...</translation>
    </message>
    <message>
        <source>⚠️ Error:</source>
        <translation>⚠️ Error:</translation>
    </message>
    <message>
        <source>✅ Excelente. Esta contraseña no aparece en brechas de datos conocidas.</source>
        <translation>✅ Excellent. This password does not appear in any known data breach.</translation>
    </message>
    <message>
        <source>🚨 PELIGRO: Esta contraseña ha sido expuesta</source>
        <translation>🚨 DANGER: This password has been exposed</translation>
    </message>
    <message>
        <source>veces.</source>
        <translation>times.</translation>
    </message>
    <message>
        <source>Ingresa la contraseña maestra:</source>
        <translation>Enter the master password:</translation>
    </message>
    <message>
        <source>No hay datos para exportar.</source>
        <translation>There is no data to export.</translation>
    </message>
    <message>
        <source>Cifrar Bóveda</source>
        <translation>Encrypt Vault</translation>
    </message>
    <message>
        <source>Guardar Bóveda</source>
        <translation>Save Vault</translation>
    </message>
    <message>
        <source>✅ Bóveda exportada exitosamente.</source>
        <translation>✅ Vault exported successfully.</translation>
    </message>
    <message>
        <source>Error Crítico</source>
        <translation>Critical Error</translation>
    </message>
    <message>
        <source>Fallo al exportar:</source>
        <translation>Export failed:</translation>
    </message>
    <message>
        <source>Abrir Bóveda</source>
        <translation>Open Vault</translation>
    </message>
    <message>
        <source>Archivo no encontrado.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>Descifrar Bóveda</source>
        <translation>Decrypt Vault</translation>
    </message>
    <message>
        <source>✅ Bóveda descifrada exitosamente.</source>
        <translation>✅ Vault decrypted successfully.</translation>
    </message>
    <message>
        <source>Acceso Denegado</source>
        <translation>Access Denied</translation>
    </message>
    <message>
        <source>Contraseña maestra incorrecta o archivo dañado.</source>
        <translation>Wrong master password or damaged file.</translation>
    </message>
    <message>
        <source>❌ Fallo de descifrado.</source>
        <translation>❌ Decryption failed.</translation>
    </message>
    <message>
        <source>Fallo de E/S:</source>
        <translation>I/O error:</translation>
    </message>
    <message>
        <source>Muy Débil</source>
        <translation>Very Weak</translation>
    </message>
    <message>
        <source>Débil</source>
        <translation>Weak</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Fair</translation>
    </message>
    <message>
        <source>Buena</source>
        <translation>Good</translation>
    </message>
    <message>
        <source>Muy Fuerte</source>
        <translation>Very Strong</translation>
    </message>
    <message>
        <source>Muchos caracteres repetidos</source>
        <translation>Too many repeated characters</translation>
    </message>
    <message>
        <source>Moderada</source>
        <translation>Moderate</translation>
    </message>
    <message>
        <source>Fuerte</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>Error de conexión o timeout.</source>
        <translation>Connection error or timeout.</translation>
    </message>
    <message>
        <source>Instantáneo</source>
        <translation>Instant</translation>
    </message>
    <message>
        <source>Siglos</source>
        <translation>Centuries</translation>
    </message>
</context>
</TS>
