<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="es_ES">
<context>
    <name>MainWindow</name>
    <message>
        <source>Vellinor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🔑 Contraseña</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Longitud (5 -128):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Modo Compliance:&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>── Modo manual ──</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AWS IAM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PCI-DSS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NIST 800-63B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modo Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A-Z (Mayúsculas)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a-z (Minúsculas)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0-9 (Números)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Símbolos (#%*@!%&amp;$? y más)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Evitar caracteres ambiguos (ej. l, 1, I, 0, O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Mínimo de números (0-9):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Mínimo de especiales:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fortaleza: %p%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generar Contraseña</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>📋</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🔏 Frase de Contraseña</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Número de palabras (3 - 20):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separador:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El valor debe estar entre 3 y 20. Usa 6 palabras o más para generar una frase de contraseña segura.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capitalizar (Cada palabra inicia con mayúscula)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incluir número aleatorio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generar Frase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>👤 Usuario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo de Usuario:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palabra aleatoria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correo electrónico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alias</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dominio (Opcional):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ej. ejemplo.com (sin @)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag de Servicio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incluir (+tag)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ej. netflix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generar Usuario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🛡️ Validar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comprueba qué tan rápido un atacante podría descifrar tu contraseña.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contraseña:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ingresa contraseña...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>👁️</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🔒 Verificar en Have I Been Pwned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🔍 Verificar ahora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiempo estimado: -</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🔐 Tokens API &amp; Nube</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Genera tokens seguros para APIs, servicios cloud y UUIDs únicos.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo de Token:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL-safe Token (secrets.token_urlsafe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hexadecimal Token (secrets.token_hex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UUID v4 (uuid.uuid4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bearer Token (prefijo + token_urlsafe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longitud (bytes):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generar Token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🔐 Bóveda Cifrada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporta e importa datos cifrados con Argon2id y AES-256. Requiere contraseña maestra.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Exportar Bóveda&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Algoritmo KDF:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Función de derivación de clave. Argon2id es más resistente a ataques GPU y de fuerza bruta.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Argon2id (recomendado)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PBKDF2-SHA256 (fallback stdlib)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ingresa los datos a cifrar (JSON, texto, etc.)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🔒 Exportar y Cifrar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Importar Bóveda&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecciona archivo de bóveda...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>📁</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🔓 Importar y Descifrar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>📱 Generador TOTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Genera secretos TOTP para autenticación de dos factores (2FA/MFA).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Emisor y Cuenta&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emisor:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ej. Google, GitHub, etc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cuenta:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ej. usuario@ejemplo.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🔑 Generar Secreto TOTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Secreto Base32&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;URI otpauth://&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Código QR&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El código QR aparecerá aquí</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>💾 Guardar QR como PNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idioma:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VellinorApp</name>
    <message>
        <source>Archivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Herramientas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limpiar Portapapeles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opciones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ayuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documentación en línea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acerca de Vellinor...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portapapeles Limpio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>El portapapeles ha sido borrado por seguridad.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acerca de Vellinor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Versión:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aplicación de código abierto diseñada para generar, validar y proteger credenciales criptográficas asegurando tu privacidad offline-first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visitar el sitio web oficial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bloqueado por Política:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: Sin diccionario</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecciona opciones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Módulo &apos;qrcode&apos; no instalado.
Usa el secreto manual.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay un código QR para guardar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guardar Código QR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No se pudo guardar el código QR.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Éxito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Código QR guardado correctamente.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiempo estimado:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiempo estimado: -</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ingresa una contraseña...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vacío</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ingresa una contraseña para validar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Consultando de forma anónima...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>⚠️ Error:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✅ Excelente. Esta contraseña no aparece en brechas de datos conocidas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>🚨 PELIGRO: Esta contraseña ha sido expuesta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>veces.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ingresa la contraseña maestra:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No hay datos para exportar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cifrar Bóveda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guardar Bóveda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✅ Bóveda exportada exitosamente.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error Crítico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fallo al exportar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir Bóveda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archivo no encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descifrar Bóveda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✅ Bóveda descifrada exitosamente.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acceso Denegado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contraseña maestra incorrecta o archivo dañado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>❌ Fallo de descifrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fallo de E/S:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Muy Débil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Débil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regular</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buena</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Muy Fuerte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Muchos caracteres repetidos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moderada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fuerte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error de conexión o timeout.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instantáneo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Siglos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
