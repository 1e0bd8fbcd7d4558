<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="es_ES">
<context>
    <name>MainWindow</name>
    <message>
        <source>Vellinor</source>
        <translation>Vellinor</translation>
    </message>
    <message>
        <source>🔑 Contraseña</source>
        <translation>🔑 Senha</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Longitud (5 -128):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Comprimento (5 - 128):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Modo Compliance:&lt;/b&gt;</source>
        <translation>&lt;b&gt;Modo Compliance:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>── Modo manual ──</source>
        <translation>── Modo manual ──</translation>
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
        <translation>Modo Manual</translation>
    </message>
    <message>
        <source>A-Z (Mayúsculas)</source>
        <translation>A-Z (Maiúsculas)</translation>
    </message>
    <message>
        <source>a-z (Minúsculas)</source>
        <translation>a-z (Minúsculas)</translation>
    </message>
    <message>
        <source>0-9 (Números)</source>
        <translation>0-9 (Números)</translation>
    </message>
    <message>
        <source>Símbolos (#%*@!%&amp;$? y más)</source>
        <translation>Símbolos (#%*@!%&amp;$? e mais)</translation>
    </message>
    <message>
        <source>Evitar caracteres ambiguos (ej. l, 1, I, 0, O)</source>
        <translation>Evitar caracteres ambíguos (ex. l, 1, I, 0, O)</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Mínimo de números (0-9):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Mínimo de números (0-9):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Mínimo de especiales:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Mínimo de especiais:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Fortaleza: %p%</source>
        <translation>Força: %p%</translation>
    </message>
    <message>
        <source>Generar Contraseña</source>
        <translation>Gerar Senha</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>📋</source>
        <translation>📋</translation>
    </message>
    <message>
        <source>🔏 Frase de Contraseña</source>
        <translation>🔏 Frase-Senha</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Número de palabras (3 - 20):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Número de palavras (3 - 20):&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Separador:</source>
        <translation>Separador:</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>El valor debe estar entre 3 y 20. Usa 6 palabras o más para generar una frase de contraseña segura.</source>
        <translation>O valor deve estar entre 3 e 20. Use 6 palavras ou mais para gerar uma frase-senha segura.</translation>
    </message>
    <message>
        <source>Capitalizar (Cada palabra inicia con mayúscula)</source>
        <translation>Capitalizar (cada palavra começa com maiúscula)</translation>
    </message>
    <message>
        <source>Incluir número aleatorio</source>
        <translation>Incluir número aleatório</translation>
    </message>
    <message>
        <source>Generar Frase</source>
        <translation>Gerar Frase</translation>
    </message>
    <message>
        <source>👤 Usuario</source>
        <translation>👤 Usuário</translation>
    </message>
    <message>
        <source>Tipo de Usuario:</source>
        <translation>Tipo de Usuário:</translation>
    </message>
    <message>
        <source>Palabra aleatoria</source>
        <translation>Palavra aleatória</translation>
    </message>
    <message>
        <source>Correo electrónico</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Apelido</translation>
    </message>
    <message>
        <source>Dominio (Opcional):</source>
        <translation>Domínio (Opcional):</translation>
    </message>
    <message>
        <source>ej. ejemplo.com (sin @)</source>
        <translation>ex. exemplo.com (sem @)</translation>
    </message>
    <message>
        <source>Tag de Servicio:</source>
        <translation>Tag de Serviço:</translation>
    </message>
    <message>
        <source>Incluir (+tag)</source>
        <translation>Incluir (+tag)</translation>
    </message>
    <message>
        <source>ej. netflix</source>
        <translation>ex. netflix</translation>
    </message>
    <message>
        <source>Generar Usuario</source>
        <translation>Gerar Usuário</translation>
    </message>
    <message>
        <source>🛡️ Validar</source>
        <translation>🛡️ Validar</translation>
    </message>
    <message>
        <source>Comprueba qué tan rápido un atacante podría descifrar tu contraseña.</source>
        <translation>Verifique quão rápido um atacante poderia quebrar sua senha.</translation>
    </message>
    <message>
        <source>Contraseña:</source>
        <translation>Senha:</translation>
    </message>
    <message>
        <source>Ingresa contraseña...</source>
        <translation>Digite a senha...</translation>
    </message>
    <message>
        <source>👁️</source>
        <translation>👁️</translation>
    </message>
    <message>
        <source>🔒 Verificar en Have I Been Pwned</source>
        <translation>🔒 Verificar no Have I Been Pwned</translation>
    </message>
    <message>
        <source>🔍 Verificar ahora</source>
        <translation>🔍 Verificar agora</translation>
    </message>
    <message>
        <source>Tiempo estimado: -</source>
        <translation>Tempo estimado: -</translation>
    </message>
    <message>
        <source>🔐 Tokens API &amp; Nube</source>
        <translation>🔐 Tokens de API e Nuvem</translation>
    </message>
    <message>
        <source>Genera tokens seguros para APIs, servicios cloud y UUIDs únicos.</source>
        <translation>Gere tokens seguros para APIs, serviços de nuvem e UUIDs únicos.</translation>
    </message>
    <message>
        <source>Tipo de Token:</source>
        <translation>Tipo de Token:</translation>
    </message>
    <message>
        <source>URL-safe Token (secrets.token_urlsafe)</source>
        <translation>Token URL-safe (secrets.token_urlsafe)</translation>
    </message>
    <message>
        <source>Hexadecimal Token (secrets.token_hex)</source>
        <translation>Token hexadecimal (secrets.token_hex)</translation>
    </message>
    <message>
        <source>UUID v4 (uuid.uuid4)</source>
        <translation>UUID v4 (uuid.uuid4)</translation>
    </message>
    <message>
        <source>Bearer Token (prefijo + token_urlsafe)</source>
        <translation>Token Bearer (prefixo + token_urlsafe)</translation>
    </message>
    <message>
        <source>Longitud (bytes):</source>
        <translation>Comprimento (bytes):</translation>
    </message>
    <message>
        <source>Generar Token</source>
        <translation>Gerar Token</translation>
    </message>
    <message>
        <source>🔐 Bóveda Cifrada</source>
        <translation>🔐 Cofre Criptografado</translation>
    </message>
    <message>
        <source>Exporta e importa datos cifrados con Argon2id y AES-256. Requiere contraseña maestra.</source>
        <translation>Exporte e importe dados criptografados com Argon2id e AES-256. Requer uma senha mestra.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Exportar Bóveda&lt;/b&gt;</source>
        <translation>&lt;b&gt;Exportar Cofre&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Algoritmo KDF:</source>
        <translation>Algoritmo KDF:</translation>
    </message>
    <message>
        <source>Función de derivación de clave. Argon2id es más resistente a ataques GPU y de fuerza bruta.</source>
        <translation>Função de derivação de chave. O Argon2id é mais resistente a ataques de GPU e de força bruta.</translation>
    </message>
    <message>
        <source>Argon2id (recomendado)</source>
        <translation>Argon2id (recomendado)</translation>
    </message>
    <message>
        <source>PBKDF2-SHA256 (fallback stdlib)</source>
        <translation>PBKDF2-SHA256 (alternativa stdlib)</translation>
    </message>
    <message>
        <source>Ingresa los datos a cifrar (JSON, texto, etc.)...</source>
        <translation>Digite os dados a criptografar (JSON, texto, etc.)...</translation>
    </message>
    <message>
        <source>🔒 Exportar y Cifrar</source>
        <translation>🔒 Exportar e Criptografar</translation>
    </message>
    <message>
        <source>&lt;b&gt;Importar Bóveda&lt;/b&gt;</source>
        <translation>&lt;b&gt;Importar Cofre&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Selecciona archivo de bóveda...</source>
        <translation>Selecione o arquivo do cofre...</translation>
    </message>
    <message>
        <source>📁</source>
        <translation>📁</translation>
    </message>
    <message>
        <source>🔓 Importar y Descifrar</source>
        <translation>🔓 Importar e Descriptografar</translation>
    </message>
    <message>
        <source>📱 Generador TOTP</source>
        <translation>📱 Gerador TOTP</translation>
    </message>
    <message>
        <source>Genera secretos TOTP para autenticación de dos factores (2FA/MFA).</source>
        <translation>Gere segredos TOTP para autenticação de dois fatores (2FA/MFA).</translation>
    </message>
    <message>
        <source>&lt;b&gt;Emisor y Cuenta&lt;/b&gt;</source>
        <translation>&lt;b&gt;Emissor e Conta&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Emisor:</source>
        <translation>Emissor:</translation>
    </message>
    <message>
        <source>ej. Google, GitHub, etc.</source>
        <translation>ex. Google, GitHub, etc.</translation>
    </message>
    <message>
        <source>Cuenta:</source>
        <translation>Conta:</translation>
    </message>
    <message>
        <source>ej. usuario@ejemplo.com</source>
        <translation>ex. usuario@exemplo.com</translation>
    </message>
    <message>
        <source>🔑 Generar Secreto TOTP</source>
        <translation>🔑 Gerar Segredo TOTP</translation>
    </message>
    <message>
        <source>&lt;b&gt;Secreto Base32&lt;/b&gt;</source>
        <translation>&lt;b&gt;Segredo Base32&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;URI otpauth://&lt;/b&gt;</source>
        <translation>&lt;b&gt;URI otpauth://&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Código QR&lt;/b&gt;</source>
        <translation>&lt;b&gt;Código QR&lt;/b&gt;</translation>
    </message>
    <message>
        <source>El código QR aparecerá aquí</source>
        <translation>O código QR aparecerá aqui</translation>
    </message>
    <message>
        <source>💾 Guardar QR como PNG</source>
        <translation>💾 Salvar QR como PNG</translation>
    </message>
    <message>
        <source>Idioma:</source>
        <translation>Linguagem:</translation>
    </message>
</context>
<context>
    <name>VellinorApp</name>
    <message>
        <source>Archivo</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Herramientas</source>
        <translation>Ferramentas</translation>
    </message>
    <message>
        <source>Limpiar Portapapeles</source>
        <translation>Portapapeles Limpiar</translation>
    </message>
    <message>
        <source>Opciones</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Linguagem</translation>
    </message>
    <message>
        <source>Ayuda</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Documentación en línea</source>
        <translation>Documentação online</translation>
    </message>
    <message>
        <source>Acerca de Vellinor...</source>
        <translation>Sobre o Vellinor...</translation>
    </message>
    <message>
        <source>Portapapeles Limpio</source>
        <translation>Portapapeles Limpio</translation>
    </message>
    <message>
        <source>El portapapeles ha sido borrado por seguridad.</source>
        <translation>Os porta-papeles foram borrados por segurança.</translation>
    </message>
    <message>
        <source>Acerca de Vellinor</source>
        <translation>Sobre o Vellinor</translation>
    </message>
    <message>
        <source>Versión:</source>
        <translation>Versão:</translation>
    </message>
    <message>
        <source>Aplicación de código abierto diseñada para generar, validar y proteger credenciales criptográficas asegurando tu privacidad offline-first.</source>
        <translation>Aplicativo de código aberto projetado para gerar, validar e proteger credenciais criptográficas, garantindo sua privacidade mesmo offline.</translation>
    </message>
    <message>
        <source>Visitar el sitio web oficial</source>
        <translation>Visite o site oficial</translation>
    </message>
    <message>
        <source>Bloqueado por Política:</source>
        <translation>Bloqueado pela política:</translation>
    </message>
    <message>
        <source>Error: Sin diccionario</source>
        <translation>Erro: Sem dicionário</translation>
    </message>
    <message>
        <source>Selecciona opciones</source>
        <translation>Selecione opções</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Módulo &apos;qrcode&apos; no instalado.
Usa el secreto manual.</source>
        <translation>Módulo &apos;qrcode&apos; não instalado.
Use o segredo manualmente.</translation>
    </message>
    <message>
        <source>No hay un código QR para guardar.</source>
        <translation>Não há código QR para salvar.</translation>
    </message>
    <message>
        <source>Guardar Código QR</source>
        <translation>Salvar Código QR</translation>
    </message>
    <message>
        <source>No se pudo guardar el código QR.</source>
        <translation>Não foi possível salvar o código QR.</translation>
    </message>
    <message>
        <source>Éxito</source>
        <translation>Sucesso</translation>
    </message>
    <message>
        <source>Código QR guardado correctamente.</source>
        <translation>Código QR salvo com sucesso.</translation>
    </message>
    <message>
        <source>Tiempo estimado:</source>
        <translation>Tempo estimado:</translation>
    </message>
    <message>
        <source>Tiempo estimado: -</source>
        <translation>Tempo estimado: -</translation>
    </message>
    <message>
        <source>Ingresa una contraseña...</source>
        <translation>Digite uma senha...</translation>
    </message>
    <message>
        <source>Vacío</source>
        <translation>Vazio</translation>
    </message>
    <message>
        <source>Ingresa una contraseña para validar.</source>
        <translation>Digite uma senha para validar.</translation>
    </message>
    <message>
        <source>Consultando de forma anónima...</source>
        <translation>Consultando de forma anônima...</translation>
    </message>
    <message>
        <source>⚠️ Error:</source>
        <translation>⚠️ Erro:</translation>
    </message>
    <message>
        <source>✅ Excelente. Esta contraseña no aparece en brechas de datos conocidas.</source>
        <translation>✅ Excelente. Esta senha não aparece em vazamentos de dados conhecidos.</translation>
    </message>
    <message>
        <source>🚨 PELIGRO: Esta contraseña ha sido expuesta</source>
        <translation>🚨 PERIGO: Esta senha foi exposta</translation>
    </message>
    <message>
        <source>veces.</source>
        <translation>vezes.</translation>
    </message>
    <message>
        <source>Ingresa la contraseña maestra:</source>
        <translation>Digite a senha mestra:</translation>
    </message>
    <message>
        <source>No hay datos para exportar.</source>
        <translation>Não há dados para exportar.</translation>
    </message>
    <message>
        <source>Cifrar Bóveda</source>
        <translation>Criptografar Cofre</translation>
    </message>
    <message>
        <source>Guardar Bóveda</source>
        <translation>Salvar Cofre</translation>
    </message>
    <message>
        <source>✅ Bóveda exportada exitosamente.</source>
        <translation>✅ Cofre exportado com sucesso.</translation>
    </message>
    <message>
        <source>Error Crítico</source>
        <translation>Erro Crítico</translation>
    </message>
    <message>
        <source>Fallo al exportar:</source>
        <translation>Falha ao exportar:</translation>
    </message>
    <message>
        <source>Abrir Bóveda</source>
        <translation>Abrir Cofre</translation>
    </message>
    <message>
        <source>Archivo no encontrado.</source>
        <translation>Arquivo não encontrado.</translation>
    </message>
    <message>
        <source>Descifrar Bóveda</source>
        <translation>Descriptografar Cofre</translation>
    </message>
    <message>
        <source>✅ Bóveda descifrada exitosamente.</source>
        <translation>✅ Cofre descriptografado com sucesso.</translation>
    </message>
    <message>
        <source>Acceso Denegado</source>
        <translation>Acesso Negado</translation>
    </message>
    <message>
        <source>Contraseña maestra incorrecta o archivo dañado.</source>
        <translation>Senha mestra incorreta ou arquivo danificado.</translation>
    </message>
    <message>
        <source>❌ Fallo de descifrado.</source>
        <translation>❌ Falha na descriptografia.</translation>
    </message>
    <message>
        <source>Fallo de E/S:</source>
        <translation>Falha de E/S:</translation>
    </message>
    <message>
        <source>Muy Débil</source>
        <translation>Muito Fraca</translation>
    </message>
    <message>
        <source>Débil</source>
        <translation>Fraca</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Razoável</translation>
    </message>
    <message>
        <source>Buena</source>
        <translation>Boa</translation>
    </message>
    <message>
        <source>Muy Fuerte</source>
        <translation>Muito Forte</translation>
    </message>
    <message>
        <source>Muchos caracteres repetidos</source>
        <translation>Muitos caracteres repetidos</translation>
    </message>
    <message>
        <source>Moderada</source>
        <translation>Moderada</translation>
    </message>
    <message>
        <source>Fuerte</source>
        <translation>Forte</translation>
    </message>
    <message>
        <source>Error de conexión o timeout.</source>
        <translation>Erro de conexão ou tempo esgotado.</translation>
    </message>
    <message>
        <source>Instantáneo</source>
        <translation>Instantâneo</translation>
    </message>
    <message>
        <source>Siglos</source>
        <translation>Séculos</translation>
    </message>
</context>
</TS>
